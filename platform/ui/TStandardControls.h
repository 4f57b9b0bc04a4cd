#pragma once

// Makes the controls of this folder known to form resources by class name.
class TStandardControls {
public:
    // Safe to call any number of times, from any thread.
    static void Register();
};
