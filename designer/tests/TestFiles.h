// Files and environment variables that tests set up around the code they
// test; needs only the toolkit's base library, so tests without windows
// use it as well.
#pragma once

#include <wx/string.h>

#include <map>
#include <string>
#include <vector>

// A file's bytes; empty when it does not exist or cannot be read.
std::string ReadBytes(const wxString& path);
// Replaces a file's bytes; fails the test when it cannot be written.
void WriteBytes(const wxString& path, const std::string& bytes);
// The "key=value" lines of a file (a state file of the simulated dongle)
// as pairs; other lines are passed over, and a missing file has none.
std::map<std::string, std::string> ReadKeyValues(const wxString& path);

// Sets or removes environment variables and puts back, when it goes, what
// each was before it was first changed through it.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() { Restore(); }

    void Set(const wxString& name, const wxString& value);
    void Unset(const wxString& name);
    // Puts every changed variable back now.
    void Restore();

private:
    void Save(const wxString& name);

    struct Saved {
        wxString name, value;
        bool had;
    };
    std::vector<Saved> m_saved;
};
