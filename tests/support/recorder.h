// A behaviour that writes each lifecycle call it gets into a shared journal, so tests
// can compare the order of calls across objects.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace cqtest {

class Recorder : public engine::Behaviour {
  public:
    // New recorders write here, so calls made inside AddComponent are caught too.
    static inline std::vector<std::string>* defaultJournal = nullptr;
    std::vector<std::string>* journal = defaultJournal;
    std::string label;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::string Name() const { return label.empty() ? gameObject->Name() : label; }

  private:
    void Note(const char* what) {
        if (journal != nullptr)
            journal->push_back(Name() + "." + what);
    }
};

// Journal helpers
inline std::vector<std::string> Only(const std::vector<std::string>& journal,
                                     const std::string& suffix) {
    std::vector<std::string> out;
    for (const auto& line : journal)
        if (line.size() >= suffix.size() &&
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(line);
    return out;
}

}  // namespace cqtest
