// The registry's asset half: content paths, asset loaders, data asset files and
// the cache that makes every field naming the same file share one asset.
#include "engine/reflect/DocumentReader.h"
#include "engine/reflect/RecordCodecs.h"
#include "engine/reflect/Registry.h"

#include "engine/core/Log.h"

#include <set>

namespace nh::content {

namespace fs = std::filesystem;

// Turns a content path and a C++ type into a shared asset. A path with "://" goes to a generator;
// any other is normalised, looked up in the cache, checked against the content folder and then
// read by a registered loader or, for described asset types, from a data file. Successful results
// are cached by type and path, and a second map leads from the asset's address back to its path.
// Reading a data file can load further assets through the same route, so loads may nest.
void Registry::setContentRoot(fs::path root) {
    contentRoot_ = std::move(root);
    // Cached assets came from the old folder, and the same paths may name other files under the
    // new one.
    clearAssetCache();
}

std::optional<fs::path> Registry::resolveContentPath(const std::string& path, std::string& error) const {
    if (path.empty()) {
        error = "empty content path";
        return std::nullopt;
    }
    // A backslash separates folders on some platforms and is part of a name on others; a null
    // character would cut the path short in system calls.
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) {
        error = "content path '" + path + "' must use '/' and plain names";
        return std::nullopt;
    }
    const fs::path p(path);
    // On Windows "C:door.wav" has a root name without being absolute, hence the separate tests.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory() || path.front() == '~') {
        error = "content path '" + path + "' is absolute; content paths are relative to the content folder";
        return std::nullopt;
    }
    // Normalising works on the text alone: "audio/../door.wav" becomes "door.wav" and passes,
    // while "audio/../../x.wav" becomes "../x.wav" and is refused. "audio/.." names the folder
    // itself and is refused as well.
    const fs::path norm = p.lexically_normal();
    if (norm.empty() || *norm.begin() == ".." || norm == ".") {
        error = "content path '" + path + "' leaves the content folder";
        return std::nullopt;
    }
    // A link inside the content folder must not lead out of it either.
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(contentRoot_, ec);
    // The weak form accepts a file that does not exist, so a missing file gets past this point and
    // is reported by the code that opens it.
    const fs::path full = fs::weakly_canonical(contentRoot_ / norm, ec);
    if (!ec) {
        auto rel = full.lexically_relative(root);
        if (rel.empty() || *rel.begin() == "..") {
            error = "content path '" + path + "' leaves the content folder";
            return std::nullopt;
        }
    }
    return contentRoot_ / norm;
}

// Looks at the same two sources as loadAsset; generated assets are not counted.
bool Registry::hasAssetLoader(std::type_index type) const {
    if (loaders_.count(type)) return true;
    const TypeInfo* t = find(type);
    return t && t->kind == TypeKind::Asset;
}

// Assets still held by fields live on, but assetPath gives "" for them from here on.
void Registry::clearAssetCache() const {
    assetCache_.clear();
    assetPaths_.clear();
}

std::string Registry::assetPath(const void* asset) const {
    auto it = assetPaths_.find(asset);
    return it == assetPaths_.end() ? std::string() : it->second;
}

namespace {
// Data asset files being read, to refuse a file that refers back to itself.
std::set<std::string>& loadingAssets() {
    static std::set<std::string> s;
    return s;
}
}  // namespace

std::shared_ptr<const void> Registry::loadAsset(std::type_index type, const std::string& path,
                                                std::string& error) const {
    if (const auto sep = path.find("://"); sep != std::string::npos) {
        const auto gen = generators_.find({type, path.substr(0, sep)});
        if (gen == generators_.end()) {
            error = "no generated assets '" + path.substr(0, sep) + "://' of type " + detail::typeNameOf(type, *this);
            return nullptr;
        }
        if (auto it = assetCache_.find({type, path}); it != assetCache_.end()) return it->second;
        auto asset = gen->second(path.substr(sep + 3), error);
        if (!asset) {
            if (error.empty()) error = "asset '" + path + "' could not be made";
            return nullptr;
        }
        assetCache_[{type, path}] = asset;
        assetPaths_[asset.get()] = path;
        return asset;
    }
    // The cache first: only paths that passed the checks below are ever cached under
    // their normal form, so a hit needs no resolving (which asks the file system).
    const std::string key = fs::path(path).lexically_normal().generic_string();
    if (auto it = assetCache_.find({type, key}); it != assetCache_.end()) return it->second;
    auto file = resolveContentPath(path, error);
    if (!file) return nullptr;

    std::shared_ptr<const void> asset;
    // A registered loader takes precedence over reading the file as a data asset.
    if (auto l = loaders_.find(type); l != loaders_.end()) {
        std::error_code ec;
        if (!fs::exists(*file, ec)) {
            error = "asset '" + key + "' not found";
            return nullptr;
        }
        // An exception from a loader becomes an error text, so callers need to handle only a null
        // result.
        try {
            asset = l->second(*file, error);
        } catch (const std::exception& e) {
            error = e.what();
            asset = nullptr;
        }
        if (!asset) {
            if (error.empty()) error = "asset '" + key + "' could not be loaded";
            return nullptr;
        }
    } else if (const TypeInfo* t = find(type); t && t->kind == TypeKind::Asset) {
        asset = loadDataAsset(*t, *file, key, error);
        if (!asset) return nullptr;
    } else {
        error = "no loader for assets of type " + detail::typeNameOf(type, *this);
        return nullptr;
    }
    // Only successes are cached, so a failed load is tried again on the next call. The type is
    // part of the key because one file may be loaded as different types.
    assetCache_[{type, key}] = asset;
    // The cache holds the asset alive, so its address cannot be reused by another one while this
    // entry stands.
    assetPaths_[asset.get()] = key;
    return asset;
}

namespace {

// Reads the fields of a data asset file. Assets may refer to other assets but not
// to scene objects or templates.
class AssetFileContext : public LoadContext {
public:
    AssetFileContext(const Registry& r, std::string file) : registry_(r), file_(std::move(file)) {}

    const Registry& registry() const override { return registry_; }
    void error(const Node& at, std::string message) override {
        std::string where;
        // Index parts attach without a dot: "sentences", "[2]", "text" become "sentences[2].text".
        for (auto& p : path_) where += (where.empty() || p.front() == '[' ? "" : ".") + p;
        if (!where.empty()) message = "field '" + where + "': " + message;
        errors.push_back({file_, at.line, at.column, std::move(message)});
    }
    // An empty reference does not get here, because readReference returns before asking the
    // context.
    void resolveReference(const Node& at, const std::string&, Apply) override {
        error(at, "an asset file cannot refer to scene objects");
    }
    ObjectTemplatePtr findTemplate(const Node& at, const std::string& name) override {
        error(at, "an asset file cannot name a template ('" + name + "')");
        return nullptr;
    }
    void pushPath(const std::string& part) override { path_.push_back(part); }
    void popPath() override {
        if (!path_.empty()) path_.pop_back();
    }

    ContentErrors errors;

private:
    const Registry& registry_;
    std::string file_;
    std::vector<std::string> path_;
};

}  // namespace

std::shared_ptr<const void> Registry::loadDataAsset(const TypeInfo& type, const fs::path& file,
                                                    const std::string& contentPath, std::string& error) const {
    if (!type.make) {
        error = "assets of type " + type.name + " cannot be made";
        return nullptr;
    }
    // The cache cannot stop a loop, since an asset enters it only when complete. If a.yaml names
    // b.yaml and that names a.yaml, the second request for a.yaml finds its path here and fails.
    if (loadingAssets().count(contentPath)) {
        error = "asset '" + contentPath + "' refers to itself";
        return nullptr;
    }
    ContentError readError;
    auto root = DocumentReader::read(file, contentPath, readError);
    if (!root) {
        error = readError.toString();
        return nullptr;
    }
    // Entered only once the document has been read, so the returns above have nothing to take
    // back.
    loadingAssets().insert(contentPath);
    AssetFileContext ctx(*this, contentPath);
    std::shared_ptr<void> obj = type.make();
    detail::readRecord(obj.get(), type.type, *root, ctx);
    loadingAssets().erase(contentPath);
    // The collected errors decide, not the result of readRecord. One error is enough to discard
    // the whole object, so a half-filled asset does not reach the cache.
    if (!ctx.errors.empty()) {
        error = joinErrors(ctx.errors);
        return nullptr;
    }
    return obj;
}

}  // namespace nh::content
