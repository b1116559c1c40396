#pragma once
// A fresh temp folder made the application's persistent data folder while the test runs (the
// preference store then opens a new, empty file there); the previous folder comes back afterwards.
#include <string>

#include "Engine/persist/Application.h"
#include "Tests/testkit/TempFolder.h"

namespace game::testing_support {

using engine::test::TempFolder;

class PersistentFolder : public TempFolder {
public:
    PersistentFolder() : _previous(engine::Application::persistentDataPath()) {
        engine::Application::SetPersistentDataPath(path());
    }
    ~PersistentFolder() { engine::Application::SetPersistentDataPath(_previous); }

private:
    std::string _previous;
};

}  // namespace game::testing_support
