/*
 * Builds and destroys a Scene where GameObject is complete, as deleting _roots requires.
 */
#include "engine/core/scene.h"

#include "engine/core/game_object.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() = default;

}  // namespace engine
