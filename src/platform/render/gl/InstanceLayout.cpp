/*
 * Describes the Instance struct to the bound vertex array: enabling and divisors are set
 * separately from the pointers, which can then move to another buffer or first instance.
 */
#include "platform/render/gl/InstanceLayout.h"

namespace sf::gl {
namespace {

void* At(size_t offset) {
    return reinterpret_cast<void*>(offset);
}

}  // namespace

void EnableInstanceAttributes(bool withSurface) {
    // Locations 1 to 6 with the surface, 1 to 4 without.
    const GLuint last = withSurface ? kEmissiveAttribute : kModelAttribute + 3;
    for (GLuint a = kModelAttribute; a <= last; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
}

void PointInstanceAttributes(GLuint buffer, size_t first, bool withSurface) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Shifting the pointers replaces a base instance: at 96 bytes each, instance 10 starts at 960
    // and its second matrix column at 976.
    const size_t base = first * sizeof(Instance);
    constexpr GLsizei stride = sizeof(Instance);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(kModelAttribute + i, 4, GL_FLOAT, GL_FALSE, stride,
                              At(base + offsetof(Instance, model) + i * sizeof(glm::vec4)));
    if (!withSurface)
        return;
    glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          At(base + offsetof(Instance, color)));
    glVertexAttribPointer(kEmissiveAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          At(base + offsetof(Instance, emissive)));
}

}  // namespace sf::gl
