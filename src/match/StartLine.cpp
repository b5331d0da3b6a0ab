/*
 * Tests z alone; x and height play no part.
 */
#include "match/StartLine.h"

#include "platform/core/Node.h"

bool StartLine::IsCrossedStartLine(const glm::vec3& position) const {
    return position.z >= node()->position().z + offset;
}
