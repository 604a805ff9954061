/*
 * Test helpers for files and environment variables. ReadBytes gathers a file's bytes in fixed
 * chunks, WriteBytes replaces them, and ReadKeyValues splits ReadBytes' text into key and value
 * pairs. ScopedEnv records each variable's state before Set or Unset first changes it. Restore,
 * which the destructor also runs, puts those states back and forgets them.
 */
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/utils.h>

std::string ReadBytes(const wxString& path)
{
    std::string bytes;
    // Checked first so that a missing file logs no error.
    if (!wxFileExists(path))
        return bytes;
    wxFFile f(path, "rb");
    if (!f.IsOpened())
        return bytes;
    char buffer[4096];
    size_t n;
    // A read count of 0 ends the loop at the end of the file.
    while ((n = f.Read(buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    return bytes;
}

void WriteBytes(const wxString& path, const std::string& bytes)
{
    wxFFile f(path, "wb");
    ASSERT_TRUE(f.IsOpened()) << path;
    f.Write(bytes.data(), bytes.size());
}

std::map<std::string, std::string> ReadKeyValues(const wxString& path)
{
    std::map<std::string, std::string> pairs;
    const std::string text = ReadBytes(path);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            pairs[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return pairs;
}

void ScopedEnv::Set(const wxString& name, const wxString& value)
{
    Save(name);
    wxSetEnv(name, value);
}

void ScopedEnv::Unset(const wxString& name)
{
    Save(name);
    wxUnsetEnv(name);
}

void ScopedEnv::Restore()
{
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->had)
            wxSetEnv(it->name, it->value);
        else
            wxUnsetEnv(it->name);
    }
    m_saved.clear();
}

void ScopedEnv::Save(const wxString& name)
{
    // Only the first change of a name is recorded, so Restore gives back the value from before any
    // change.
    for (const Saved& s : m_saved)
        if (s.name == name)
            return;
    Saved s{name, wxString(), false};
    s.had = wxGetEnv(name, &s.value);
    m_saved.push_back(s);
}
