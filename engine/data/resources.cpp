/*
 * Turns a resource name into a filled record: the name is vetted, its JSON file read, the declared
 * type looked up in TypeRegistry and the "data" object loaded into the record's fields. ReadInto
 * does this work for Check here and for the Load and Read templates of the header. It gathers
 * problems in a list and logs nothing, so each caller decides what becomes of them. Validators are
 * kept in one table for the whole process and run in Check, after a read without problems.
 */
#include "engine/data/resources.h"

#include "engine/core/close_names.h"
#include "engine/core/engine.h"
#include "engine/data/json_file.h"

namespace engine {

std::map<std::string, Resources::Validator, std::less<>>& Resources::Validators() {
    // Made on the first call, so a type may register its validator from a static initializer in
    // another source file, whatever order those run in.
    static std::map<std::string, Validator, std::less<>> validators;
    return validators;
}

void Resources::RegisterValidator(std::string typeName, Validator validator) {
    // Assignment, not insertion: registering a second validator for a type replaces the first.
    Validators()[std::move(typeName)] = std::move(validator);
}

std::string Resources::PathOf(std::string_view name) const {
    return _engine.AssetsDir() + "/resources/" + std::string(name) + ".json";
}

// EXPECTED null: take the type the file declares and make the object here.
bool Resources::ReadInto(std::string_view name, const TypeInfo* expected,
                         std::shared_ptr<void>& object, std::vector<std::string>& problems,
                         const TypeInfo** declared, const AssetNameCheck* names) {
    // Vetted before a path is made from it. The test for ".." looks anywhere in the name, so
    // "a..b" is refused as well as "../a".
    if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos ||
        name.find('\\') != std::string_view::npos) {
        problems.push_back("resource \"" + CutForMessage(name) +
                           "\" is not a resource name: names are paths below assets/resources, "
                           "without \"..\" or a leading \"/\"");
        return false;
    }
    std::string path = PathOf(name);
    if (!FileExists(path)) {
        problems.push_back("resource '" + std::string(name) + "' not found: expected the file " +
                           path);
        return false;
    }
    Json document;
    std::string error;
    if (!ReadJsonFile(path, document, &error)) {
        problems.push_back(error);
        return false;
    }
    if (!document.is_object() || !document.contains("type") || !document["type"].is_string() ||
        !document.contains("data") || !document["data"].is_object()) {
        problems.push_back(path + ": a resource file is {\"type\": \"TypeName\", \"data\": {...}}");
        return false;
    }
    std::string typeName = document["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    // Set before the type is judged, so it can be null when the result is false. Check reads it
    // after a true result, where it is not.
    if (declared != nullptr)
        *declared = type;
    if (type == nullptr || type->isComponent) {
        problems.push_back(path + ": unknown record type \"" + typeName + "\"");
        return false;
    }
    if (expected != nullptr && type != expected) {
        problems.push_back(path + ": holds a " + typeName + ", but a " + expected->name +
                           " was asked for");
        return false;
    }
    // Load and Read pass in a T they made themselves; Check passes an empty pointer, and the
    // file's type makes the record.
    if (!object) {
        if (type->makeRecord == nullptr) {
            problems.push_back(path + ": type " + typeName + " cannot be made from data");
            return false;
        }
        object = type->makeRecord();
    }
    LoadContext context;
    context.file = path;
    context.names = names;
    LoadFields(*type, object.get(), document["data"], context, "");
    for (const auto& fixup : context.Fixups())
        problems.push_back(path + ": " + fixup.typeName + "." + fixup.field +
                           ": data assets cannot refer to scene objects");
    for (const std::string& problem : context.Errors())
        problems.push_back(problem);
    // PROBLEMS must come in empty, since an older entry would turn a good read into a failure.
    return problems.empty();
}

std::vector<std::string> Resources::Check(std::string_view name, const AssetNameCheck* names) {
    std::vector<std::string> problems;
    std::shared_ptr<void> object;
    const TypeInfo* type = nullptr;
    if (!ReadInto(name, nullptr, object, problems, &type, names))
        return problems;
    auto validator = Validators().find(type->name);
    if (validator != Validators().end())
        validator->second(object.get(), _engine, problems);
    return problems;
}

}  // namespace engine
