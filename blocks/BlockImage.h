// BlockImage: the block model's view of a rendered image.
//
// The model owns the faces of blocks and the palette and face images of
// tools, but it must not depend on any GUI code. It therefore holds them as
// BlockImage pointers; the designer subclasses BlockImage around its own
// bitmap type and casts back when it draws. The model only ever asks for the
// size (GetExtent) and deletes the images it owns.
#pragma once

class BlockImage {
public:
    virtual ~BlockImage() = default;
    // Size in pixels; 0 x 0 for an image that holds no picture.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
};
