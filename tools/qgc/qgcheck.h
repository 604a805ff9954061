// Checks a QG help document against everything its readers rely on. The
// engine reads documents in place without knowing their length, so the build
// runs this on every document it compiles.
#ifndef QGCHECK_H
#define QGCHECK_H

#include <cstddef>
#include <string>

enum class QgcFault {
    None,
    Header,          // too short for the header, or not the magic
    Offset,          // a table or paragraph offset outside the document
    RecordBounds,    // a record running past the end of the document
    RecordSize,      // a record smaller than its fixed part and contents
    String,          // a string not terminated inside its record
    Utf8,            // a string that is not well-formed UTF-8
    TopicId,         // two topics with one id
    Condition,       // a condition block running past its record
    CodeType,        // an unknown format code type
    CodePosition,    // a format code past the end of the text
    CodeOrder,       // format codes not in ascending position order
    CodeEnd,         // not exactly one QFMT_END, last, at the text length
    Link,            // link start and end codes not in pairs
    LinkTarget,      // a link to a topic the document lacks
    Anchor,          // a link to a heading its target topic lacks
    Image,           // an image code naming an id without records
    Variable,        // a variable code past the variable table, or two variables with one name
    ImageData,       // image data that does not decode as QOI within the limits
    CodePlace,       // a cell code off the separator space of a table row, a no-break
                     // code off a space or hyphen, or more than 15 cells in a row
    CodeCharacter    // a format code inside a UTF-8 character
};

struct QgcCheck {
    QgcFault fault = QgcFault::None;
    std::string message;   // where and what, for people
    bool ok() const { return fault == QgcFault::None; }
};

// Checks the document of `length` bytes; the first fault found is reported.
QgcCheck qgc_check(const unsigned char* doc, size_t length);

#endif
