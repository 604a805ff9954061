// qgc: compiles a help source file and its PNG images into a QG document.
//
//   qgc -o OUTPUT [-d DEPFILE [-t DEPTARGET]] SOURCE
//
// The optional dependency file lists the source and its images for the build,
// as a rule for DEPTARGET (the output when not given).
#include "FileSafety.h"
#include "qgc_document.h"
#include "qgc_images.h"
#include "qgc_parse.h"

#include <wx/init.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: qgc -o OUTPUT [-d DEPFILE [-t DEPTARGET]] SOURCE\n");
    return 2;
}

std::string make_escaped(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

bool write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    std::string output, depfile, deptarget, source;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "-o" || arg == "-d" || arg == "-t") && i + 1 < argc) {
            std::string& value = arg == "-o" ? output : arg == "-d" ? depfile : deptarget;
            value = argv[++i];
        } else if (arg[0] != '-' && source.empty()) {
            source = arg;
        } else {
            return usage();
        }
    }
    if (output.empty() || source.empty())
        return usage();

    // Only a regular file is read: a FIFO or a device is never waited on.
    std::string text;
    int readError = 0;
    if (!filesafety::ReadRegular(source, text, readError)) {
        std::fprintf(stderr, "qgc: cannot open %s\n", source.c_str());
        return 1;
    }

    QgcDocument doc;
    std::vector<std::string> errors;
    qgc_parse(text, &doc, &errors);

    wxInitializer wx;   // the PNG reader needs the toolkit's base set up
    if (!wx.IsOk()) {
        std::fprintf(stderr, "qgc: cannot set up the toolkit to read images\n");
        return 1;
    }
    std::vector<std::string> inputs{fs::absolute(source).lexically_normal().string()};
    fs::path folder = fs::absolute(source).parent_path();
    for (QgcImage& im : doc.images) {
        fs::path file = (folder / im.file).lexically_normal();
        inputs.push_back(file.string());
        std::string error;
        if (!qgc_png_to_qoi(file.string(), &im.qoi, &error))
            errors.push_back(error);
    }

    std::vector<unsigned char> bytes;
    std::string error;
    if (errors.empty() && !qgc_write(doc, &bytes, &error))
        errors.push_back(error);
    for (const std::string& e : errors)
        std::fprintf(stderr, "%s: %s\n", source.c_str(), e.c_str());
    if (!errors.empty())
        return 1;

    if (!write_file(output, std::string(bytes.begin(), bytes.end()))) {
        std::fprintf(stderr, "qgc: cannot write %s\n", output.c_str());
        return 1;
    }
    if (!depfile.empty()) {
        std::string rule = make_escaped(deptarget.empty() ? output : deptarget) + ":";
        for (const std::string& input : inputs)
            rule += " " + make_escaped(input);
        if (!write_file(depfile, rule + "\n")) {
            std::fprintf(stderr, "qgc: cannot write %s\n", depfile.c_str());
            return 1;
        }
    }
    return 0;
}
