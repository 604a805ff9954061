/*
 * Builds the simulated dongle one test runs against: the constructor writes the given state into a
 * file in a new temporary folder, points M2200_SIM at that file and resets the simulator, and the
 * destructor undoes these steps in reverse order. Read asks the device library what the dongle
 * holds now.
 */
#include "TestDongle.h"

#include <m2200device.h>
#include <m2200sim.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <gtest/gtest.h>

#include <cstdlib>

TestDongle::TestDongle(const std::string& state)
{
    const wxString folder = wxFileName::CreateTempFileName("configurator-sim");
    // CreateTempFileName makes a file to reserve a unique name; the file is removed so that a
    // folder can take that name.
    wxRemoveFile(folder);
    EXPECT_TRUE(wxFileName::Mkdir(folder, 0700));
    m_folder = folder.ToStdString();
    m_path = m_folder + "/dongle.ini";
    wxFFile file(m_path, "wb");
    EXPECT_TRUE(file.IsOpened());
    file.Write(state.data(), state.size());
    file.Close();
    setenv("M2200_SIM", m_path.c_str(), 1);
    // Resetting right after M2200_SIM changes lets the simulator start from the new file's state.
    m2200sim::reset();
}

TestDongle::~TestDongle()
{
    m2200sim::reset();
    unsetenv("M2200_SIM");
    wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
}

TestDongle::Reading TestDongle::Read() const
{
    Reading reading;
    // found is true only when updateconfig returns 1; otherwise the other fields still hold what
    // updateconfig left in them, or their defaults.
    reading.found = updateconfig(0, reading.links.data(), &reading.firmware, &reading.script, 0) == 1;
    return reading;
}
