// A JSON picture of a run's state: loaded scenes, their objects with their reflected
// fields, and the stored preferences. Written by --dump at exit for tests and people.
#pragma once

#include "engine/core/reflection.h"

namespace engine {

class Engine;
class GameObject;

Json DumpObject(const GameObject& object);
Json DumpState(const Engine& engine);

}  // namespace engine
