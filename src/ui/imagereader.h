#ifndef UI_IMAGEREADER_H
#define UI_IMAGEREADER_H

namespace ui {

class Image;

// Reads one image file. PNG is the only format; it is recognised by its
// signature, whatever the file's extension.
class ImageReader {
public:
    // A new reader owned by the caller, or null when no reader can read the
    // file (or the name has no extension at all).
    static ImageReader* createImageReader(const char* fileName);

    explicit ImageReader(const char* fileName);
    ImageReader(const ImageReader&) = delete;
    ImageReader& operator=(const ImageReader&) = delete;
    virtual ~ImageReader();

    // A new image with count 1 owned by the caller, or null.
    virtual Image* read() = 0;

    const char* getFileName() const { return m_fileName; }

private:
    char* m_fileName;
};

}

#endif
