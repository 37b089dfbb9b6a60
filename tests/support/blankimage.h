#ifndef TESTS_SUPPORT_BLANKIMAGE_H
#define TESTS_SUPPORT_BLANKIMAGE_H

#include "ui/image.h"

namespace qorvtest {

// An image of a given size with nothing in it and no producer, for tests
// that only pass images around; it can note its own deletion.
class BlankImage : public ui::Image {
public:
    BlankImage(int width, int height, bool* deleted = 0)
        : m_width(width)
        , m_height(height)
        , m_deleted(deleted)
    {
    }
    ~BlankImage() override
    {
        if (m_deleted) {
            *m_deleted = true;
        }
    }

    void flush() override {}
    int getHeight() const override { return m_height; }
    ui::ImageProducer* getSource() const override { return 0; }
    int getWidth() const override { return m_width; }

private:
    int m_width;
    int m_height;
    bool* m_deleted;
};

}

#endif
