// Separating-axis test for oriented boxes (15 axes) and closest-point tests for spheres.
#include "engine/physics/trigger_overlap.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <cmath>

namespace engine {

// Tells whether boxes and spheres overlap from their poses and sizes alone, with no stored state.
// PrimitivesOverlap reads the Bullet shape types and picks the test, or answers -1 for other
// pairs. BoxesOverlap looks for an axis on which the two boxes' projections are apart and returns
// false at the first one found. Boxes that just touch count as overlapping, while the tests with a
// sphere need a real overlap.
bool BoxesOverlap(const btTransform& a, const btVector3& ea, const btTransform& b,
                  const btVector3& eb) {
    const btMatrix3x3& A = a.getBasis();
    const btMatrix3x3& B = b.getBasis();
    float R[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The cosine between axis i of A and axis j of B. The sums below rely on unit-length
            // columns, so the poses must carry no scale.
            R[i][j] = A.getColumn(i).dot(B.getColumn(j));
            // The epsilon keeps near-parallel edges from making a false separating axis.
            absR[i][j] = std::abs(R[i][j]) + 1e-6f;
        }
    }
    const btVector3 d = b.getOrigin() - a.getOrigin();
    // The offset between the centres in A's own axes; the later tests work in that frame.
    const float t[3] = {d.dot(A.getColumn(0)), d.dot(A.getColumn(1)), d.dot(A.getColumn(2))};
    for (int i = 0; i < 3; ++i) {
        // B's reach along A's axis i. Half extents of 1 turned 45 degrees about Z reach 0.707 +
        // 0.707 = 1.414 along X, so against an A of half extent 1 the gap opens beyond 2.414.
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float s = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::abs(s) > ra + eb[j])
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        // Boxes can be apart edge to edge with no face axis showing it, hence the cross products
        // of their edges. Such an axis has no part along A's edge i, so only i1 and i2 enter. It
        // is not normalised, as both sides of the comparison scale alike.
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float s = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::abs(s) > ra + rb)
                return false;
        }
    }
    return true;
}

bool SphereOverlapsBox(const btVector3& center, float radius, const btTransform& box,
                       const btVector3& half) {
    const btVector3 local = box.invXform(center);
    btVector3 closest = local;
    for (int k = 0; k < 3; ++k) {
        // Clamping gives the box point nearest the centre: with a half extent of 1, 1.5 becomes 1
        // and 0.3 stays. A centre inside the box is its own nearest point, at distance zero.
        closest[k] = std::fmax(-half[k], std::fmin(half[k], local[k]));
    }
    return (local - closest).length2() < radius * radius;
}

int PrimitivesOverlap(const btCollisionShape& a, const btTransform& poseA,
                      const btCollisionShape& b, const btTransform& poseB) {
    const int ta = a.getShapeType(), tb = b.getShapeType();
    if (ta == BOX_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) {
        return BoxesOverlap(poseA, static_cast<const btBoxShape&>(a).getHalfExtentsWithMargin(),
                            poseB, static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin());
    }
    if (ta == SPHERE_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) {
        return SphereOverlapsBox(poseA.getOrigin(),
                                 static_cast<const btSphereShape&>(a).getRadius(), poseB,
                                 static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin());
    }
    if (ta == BOX_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) {
        // Swapped once, the pair matches the sphere and box case above, so the recursion ends
        // there.
        return PrimitivesOverlap(b, poseB, a, poseA);
    }
    if (ta == SPHERE_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) {
        const float r = static_cast<const btSphereShape&>(a).getRadius() +
                        static_cast<const btSphereShape&>(b).getRadius();
        // Comparing squares avoids a root. Radii 1 and 2 with centres 3 apart give 9 < 9, so
        // touching spheres are apart.
        return (poseA.getOrigin() - poseB.getOrigin()).length2() < r * r;
    }
    return -1;
}

}  // namespace engine
