// The entry point shared by the window test binaries.
#pragma once

class wxApp;

// Runs the binary's GoogleTest tests inside `app` (made with new; the toolkit
// deletes it): toolkit assertions become test failures and log messages go
// to the error output, since a log window would wait for a user at the end.
// Returns the exit code of the test binary.
int RunWindowTests(int argc, char** argv, wxApp* app);
