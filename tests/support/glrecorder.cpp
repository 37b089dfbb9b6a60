/*
 * Records immediate-mode drawing by defining the GL entry points itself and passing each call on
 * to the next definition in symbol lookup order. All calls share one process-wide Recording.
 * GlRecorder's constructor resets it and switches it on, and its destructor switches it off. While
 * it is on, glBegin starts a batch, glColor4fv and glTexCoord2fv update the current values,
 * glVertex2iv appends a vertex carrying them, and glEnd files the batch.
 */
#include "support/glrecorder.h"

#include <GL/gl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>

namespace qorvtest {

// The recorder ---------------------------------------------------------------

namespace {

// Mirrors the GL state a vertex picks up: colour starts white and the texture coordinate at (0,
// 0), and textured marks only the next vertex, since glVertex2iv clears it.
struct Recording {
    bool active = false;
    std::vector<RecordedBatch> batches;
    RecordedBatch current;
    float color[4] = {1, 1, 1, 1};
    float texCoord[2] = {0, 0};
    bool textured = false;
};

Recording& recording()
{
    static Recording instance;
    return instance;
}

template <typename F>
F real(const char* name)
{
    // RTLD_NEXT skips this program's own definition and finds the one in a later loaded library;
    // with none there is nothing to forward to, so the process stops.
    void* symbol = dlsym(RTLD_NEXT, name);
    if (0 == symbol) {
        abort();
    }
    return reinterpret_cast<F>(symbol);
}

}

GlRecorder::GlRecorder()
{
    // Replacing the whole Recording drops the batches, any half-built batch and the colour left by
    // an earlier recorder.
    recording() = Recording();
    recording().active = true;
}

GlRecorder::~GlRecorder()
{
    recording().active = false;
}

const std::vector<RecordedBatch>& GlRecorder::batches() const
{
    return recording().batches;
}

void GlRecorder::clear()
{
    recording().batches.clear();
}

}

// GL entry points the recorder stands in for. The toolkit's libraries are
// linked into this program, so their calls land here first.
extern "C" {

void glBegin(GLenum mode)
{
    // Looked up once per entry point; the call is forwarded whether or not recording is on.
    static auto next = qorvtest::real<void (*)(GLenum)>("glBegin");
    qorvtest::Recording& r = qorvtest::recording();
    if (r.active) {
        // A glBegin without a matching glEnd loses its vertices to the next glBegin.
        r.current = qorvtest::RecordedBatch();
        r.current.mode = mode;
    }
    next(mode);
}

void glEnd()
{
    static auto next = qorvtest::real<void (*)()>("glEnd");
    qorvtest::Recording& r = qorvtest::recording();
    if (r.active) {
        r.batches.push_back(r.current);
        r.current = qorvtest::RecordedBatch();
    }
    next();
}

void glColor4fv(const GLfloat* v)
{
    static auto next = qorvtest::real<void (*)(const GLfloat*)>("glColor4fv");
    qorvtest::Recording& r = qorvtest::recording();
    if (r.active) {
        std::copy(v, v + 4, r.color);
    }
    next(v);
}

void glTexCoord2fv(const GLfloat* v)
{
    static auto next = qorvtest::real<void (*)(const GLfloat*)>("glTexCoord2fv");
    qorvtest::Recording& r = qorvtest::recording();
    if (r.active) {
        std::copy(v, v + 2, r.texCoord);
        r.textured = true;
    }
    next(v);
}

void glVertex2iv(const GLint* v)
{
    static auto next = qorvtest::real<void (*)(const GLint*)>("glVertex2iv");
    qorvtest::Recording& r = qorvtest::recording();
    if (r.active) {
        qorvtest::RecordedVertex vertex;
        vertex.x = v[0];
        vertex.y = v[1];
        std::copy(r.color, r.color + 4, vertex.color);
        std::copy(r.texCoord, r.texCoord + 2, vertex.texCoord);
        vertex.textured = r.textured;
        r.textured = false;
        r.current.vertices.push_back(vertex);
    }
    next(v);
}

}
