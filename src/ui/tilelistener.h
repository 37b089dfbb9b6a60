#ifndef UI_TILELISTENER_H
#define UI_TILELISTENER_H

namespace ui {

class BufferedImage;

// Told when a tile of a buffered image is taken for writing (true) and when
// it is released again (false).
class TileListener {
public:
    virtual void tileUpdate(BufferedImage* image, int tileX, int tileY, bool willBeWritable) = 0;
};

}

#endif
