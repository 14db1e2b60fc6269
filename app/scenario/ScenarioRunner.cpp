/*
 * Parses a scenario from text or from a file and gives the node tree to a ScenarioRun made for
 * that one call. A parse error is printed and returned as kError before any run exists.
 */
#include "app/scenario/ScenarioRunner.h"

#include "app/scenario/ScenarioRun.h"
#include "engine/reflect/DocumentReader.h"

namespace nh::app {

ScenarioRunner::ScenarioRunner(const content::Registry& registry, std::ostream& out, std::ostream& err)
    : registry_(registry), out_(out), err_(err) {}

int ScenarioRunner::runText(std::string_view yaml, const std::string& source, const std::filesystem::path& baseDir,
                            const RunOptions& options) {
    content::ContentError readError;
    auto root = content::DocumentReader::parse(yaml, source, readError);
    if (!root) {
        err_ << readError.toString() << "\n";
        return kError;
    }
    // Declared after `root`, so the run is destroyed before the tree its steps point into.
    ScenarioRun run(registry_, out_, err_, source, options);
    return run.run(*root, baseDir);
}

int ScenarioRunner::runFile(const std::filesystem::path& scenario, const RunOptions& options) {
    content::ContentError readError;
    const std::string source = scenario.generic_string();
    auto root = content::DocumentReader::read(scenario, source, readError);
    if (!root) {
        err_ << readError.toString() << "\n";
        return kError;
    }
    ScenarioRun run(registry_, out_, err_, source, options);
    // Scene files are looked for beside the scenario file first.
    return run.run(*root, scenario.parent_path());
}

}  // namespace nh::app
