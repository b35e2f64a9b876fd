// Scene: a loaded set of root objects. Scenes are owned by the SceneManager.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
  public:
    explicit Scene(std::string name, int buildIndex = -1);
    ~Scene();

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    // True once its objects have been activated (and until it is unloaded).
    bool IsLoaded() const { return _activated; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _roots; }
    int RootCount() const { return static_cast<int>(_roots.size()); }

  private:
    friend class Engine;
    friend class GameObject;
    friend class SceneManager;
    friend class SceneBuilder;
    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<GameObject>> _roots;
    bool _activated = false;
};

}  // namespace engine
