#ifndef TESTS_SUPPORT_GLRECORDER_H
#define TESTS_SUPPORT_GLRECORDER_H

#include <vector>

namespace qorvtest {

// The vertices the toolkit sends in immediate mode, recorded by standing in
// for glBegin, glEnd, glColor4fv, glTexCoord2fv and glVertex2iv (link
// qorv_test_gl: the toolkit's static libraries then call these first; they
// pass every call on to GL). Records on the thread that made it.

struct RecordedVertex {
    int x;
    int y;
    float color[4];
    float texCoord[2];
    // A texture coordinate came with this vertex.
    bool textured;
};

struct RecordedBatch {
    unsigned int mode;
    std::vector<RecordedVertex> vertices;
};

class GlRecorder {
public:
    GlRecorder();
    ~GlRecorder();
    GlRecorder(const GlRecorder&) = delete;
    GlRecorder& operator=(const GlRecorder&) = delete;

    // Batches completed so far (glEnd seen).
    const std::vector<RecordedBatch>& batches() const;
    void clear();
};

}

#endif
