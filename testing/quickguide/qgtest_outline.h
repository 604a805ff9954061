// What a compiled help document holds, read through the engine's record
// helpers into plain values: topics with their paragraphs, format codes and
// conditions, images and variables. For tests of the documents that the
// programs compile in.
#ifndef QGTEST_OUTLINE_H
#define QGTEST_OUTLINE_H

#include <qgdoc.h>

#include <cstdint>
#include <string>
#include <vector>

struct QgOutlineParagraph {
    int type = 0;
    int indent = 0;
    int param = 0;
    bool halfLine = false;
    std::string text;
    std::vector<QG_FMTCODE> codes;   // QFMT_END included
    bool hasCondition = false;
    std::vector<uint32_t> anyMasks, noneMasks;

    // The text from `pos` to the next code of one of the given types (or the
    // end of the text).
    std::string TextFrom(uint32_t pos, std::initializer_list<int> stopTypes) const;
    // The pieces of text set in font style `style` (QFMT_STYLE codes).
    std::vector<std::string> Styled(int style) const;
    // The link targets of the paragraph, in order.
    std::vector<int> LinkTargets() const;
    // The anchors of those links: the heading of the target topic, from 0.
    std::vector<int> LinkAnchors() const;
    std::vector<int> ImageIds() const;
};

struct QgOutlineTopic {
    int32_t id = 0;
    std::string title;   // the stored title
    std::vector<QgOutlineParagraph> paragraphs;
};

struct QgOutlineImage {
    int id = 0;
    int dpi = 0;
    std::string name;
};

struct QgOutline {
    std::vector<QgOutlineTopic> topics;   // in table order
    std::vector<QgOutlineImage> images;   // in table order
    int variables = 0;

    const QgOutlineTopic* Topic(int32_t id) const;
};

// The outline of a document that passes qgdoc_verify; an empty one else.
QgOutline qgReadOutline(const void* doc);

#endif
