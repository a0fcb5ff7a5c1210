#pragma once
// Where the registry's contract tests run: a key of their own below HKEY_CURRENT_USER, fresh
// for each test. On Windows it is a key of the system's registry, removed afterwards
// (win/RegistryContract_win.cpp); elsewhere it lies in a store file in a temporary folder
// (RegistryContract_store.cpp). Plain C++, so that the tests build for both.
#include <memory>
#include <string>

class ContractRegistry {
  public:
    ContractRegistry();
    ~ContractRegistry();
    // The path below HKEY_CURRENT_USER of `sub` inside the test's key ("" for the key itself).
    std::string path(const std::string &sub = {}) const;

  private:
    struct Place;
    std::unique_ptr<Place> place_;
};
