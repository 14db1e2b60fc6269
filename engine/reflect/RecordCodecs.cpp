// The field codec of records: a nested map of a registered record type's fields.
#include "engine/reflect/RecordCodecs.h"
#include "engine/reflect/Codecs_internal.h"
#include "engine/reflect/Registry.h"

namespace nh::content::detail {

// Fills the record in place, field by field in file order. A bad field does not stop the others,
// so one pass reports all their errors, and a false result can leave `dst` partly changed. Fields
// the map does not name keep their values.
bool readRecord(void* dst, std::type_index type, const Node& n, LoadContext& ctx) {
    const TypeInfo* t = ctx.registry().find(type);
    if (!t || (t->kind != TypeKind::Record && t->kind != TypeKind::Asset)) {
        ctx.error(n, "the field's type " + typeNameOf(type, ctx.registry()) + " is not registered");
        return false;
    }
    if (n.isNull()) return true;  // keeps its defaults
    if (!n.isMap()) {
        ctx.error(n, "expected a map of " + t->name + " fields, got " + describe(n));
        return false;
    }
    bool ok = true;
    for (auto& [key, value] : n.map) {
        const FieldInfo* f = t->field(key);
        if (!f) {
            ctx.error(value, "unknown field '" + key + "' of " + t->name);
            ok = false;
            continue;
        }
        if (hasFlag(f->flags, FieldFlags::RuntimeOnly) || hasFlag(f->flags, FieldFlags::ReadOnly)) {
            ctx.error(value, "field '" + key + "' of " + t->name + " cannot be set in a file");
            ok = false;
            continue;
        }
        ctx.pushPath(key);
        // The read stands before `&& ok` on purpose: the other way round, one failure would skip
        // the reading of all later fields and hide their errors.
        ok = f->type->read(f->address(dst), value, ctx) && ok;
        ctx.popPath();
    }
    return ok;
}

// Gives a list of [name, value] pairs in the order of the type's fields: x = 1 and y = 2 become
// [["x", 1], ["y", 2]]. An unregistered type gives an empty Value.
Value recordToValue(const void* src, std::type_index type, const Registry& r) {
    const TypeInfo* t = r.find(type);
    if (!t) return Value();
    Value::List out;
    for (auto& f : t->fields) {
        Value::List pair;
        pair.emplace_back(f.name);
        pair.push_back(f.type->get(f.address(const_cast<void*>(src)), r));
        out.emplace_back(std::move(pair));
    }
    return Value(std::move(out));
}

bool recordFromValue(void*, std::type_index, const Value&, const Registry&, std::string& err) {
    err = "set a record's fields one at a time (\"field.part\")";
    return false;
}

}  // namespace nh::content::detail
