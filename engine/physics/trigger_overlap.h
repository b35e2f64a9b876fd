// Exact overlap tests between boxes and spheres, for triggers: a trigger only needs to
// know whether two shapes overlap, which these answer far faster than the contact solver's
// collision pipeline (no contact points, no penetration depth).
#pragma once

#include <LinearMath/btTransform.h>

class btCollisionShape;

namespace engine {

bool BoxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b,
                  const btVector3& halfB);
bool SphereOverlapsBox(const btVector3& center, float radius, const btTransform& box,
                       const btVector3& half);
// Overlap of two Bullet shapes at these poses: 1 overlapping, 0 apart, -1 when the pair is
// not one these tests know (Bullet's own pipeline then decides).
int PrimitivesOverlap(const btCollisionShape& a, const btTransform& poseA,
                      const btCollisionShape& b, const btTransform& poseB);

}  // namespace engine
