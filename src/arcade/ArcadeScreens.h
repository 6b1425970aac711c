#pragma once
#include "engine/ScreenRegistry.h"

// Registers arcade games under their catalog screens (games/<id>/<Id>Game), each made afresh.
namespace ArcadeScreens {
template <class... Games>
void add(ScreenRegistry& screens) {
    (screens.add(Games::PATH, [](QWidget* parent) { return new Games(parent); }), ...);
}
}  // namespace ArcadeScreens
