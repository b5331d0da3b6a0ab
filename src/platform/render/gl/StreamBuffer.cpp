/*
 * Streams vertex data through a small ring of buffers: each Upload overwrites the next one from
 * its start, so what a returned buffer holds lasts until the third Upload after it.
 */
#include "platform/render/gl/StreamBuffer.h"

namespace sf::gl {

GLuint StreamBuffer::Upload(const void* data, size_t bytes) {
    const int i = next_;
    next_ = (next_ + 1) % kRing;
    if (!buffers_[i])
        glGenBuffers(1, &buffers_[i]);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[i]);
    if (bytes > capacity_[i]) {
        // Sizes double from 4096, so 10000 bytes in a new buffer get 16384. The old contents are
        // lost, which is harmless as each upload starts at offset 0.
        size_t grown = capacity_[i] ? capacity_[i] : 4096;
        while (grown < bytes)
            grown *= 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grown), nullptr, GL_DYNAMIC_DRAW);
        capacity_[i] = grown;
    }
    if (bytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    return buffers_[i];
}

void StreamBuffer::Release() {
    for (int i = 0; i < kRing; ++i) {
        if (buffers_[i])
            glDeleteBuffers(1, &buffers_[i]);
        buffers_[i] = 0;
        capacity_[i] = 0;
    }
    next_ = 0;
}

}  // namespace sf::gl
