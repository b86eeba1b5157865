// The shared entry point of the application's test programs: a QCoreApplication for main-thread
// calls and event loops, and the set-up steps a program asks for before anything else runs.
#pragma once

#include <functional>

namespace quentatest {

// A set-up step that the shared main runs before it makes the application object. A program asks
// for one with a static object in one of its own files; a step that answers false ends the
// program with exit code 1 before any test runs.
class MainSetUp {
public:
    explicit MainSetUp(std::function<bool()> step);
};

// Points HOME and the XDG data, config and cache folders into a temporary folder that lives as
// long as the program, so that tests never touch the user's own. False when no temporary folder
// can be made.
bool useOwnUserFolders();

// Unsets the proxy variables: loopback traffic must never be sent to a proxy of the environment.
void dropProxies();

} // namespace quentatest
