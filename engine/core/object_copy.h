// Copies an object tree through the reflected fields without waking anything: the copy of
// Engine::Instantiate and of prefab instances (engine/data/prefab_library.h).
#pragma once

#include "engine/core/reflection.h"

namespace engine {

class Engine;
class GameObject;
class Scene;
class Transform;

// Copies ORIGINAL and its children under PARENT (or, when PARENT is null, as a root of
// SCENE). CONTEXT maps each original object and component to its copy; references inside
// the tree point at the copies, references outside it stay as they are. Nothing wakes: the
// caller adopts the copy into a live scene (Engine::Adopt) when it is complete.
GameObject* CopyObjectTree(Engine& engine, const GameObject& original, Transform* parent,
                           Scene* scene, CloneContext& context);

}  // namespace engine
