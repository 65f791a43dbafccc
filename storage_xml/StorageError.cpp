/*
 * Names the exception being handled by rethrowing it and catching it by type; an IniWriteError's
 * detail, when not empty, follows its message.
 */
#include "storage_xml/StorageError.h"

#include "platform/IniFile.h"

#include <exception>

namespace vqz::storage {

std::string CaughtFailure() {
    try {
        throw;
    } catch (const IniWriteError& e) {
        return e.detail.empty() ? std::string(e.what()) : e.what() + (": " + e.detail);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace vqz::storage
