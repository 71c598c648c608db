#pragma once
// The spooler's client library (libcups), loaded at the first spooler job rather than with
// the program: it brings some thirty libraries of its own, whose loading would cost every
// start-up more than drawing the first screen.

#include <cups/cups.h>

namespace tabry {

struct CupsLibrary {
    decltype(&cupsServer) server = nullptr;
    decltype(&ippPort) port = nullptr;
    decltype(&cupsEncryption) encryption = nullptr;
    decltype(&httpConnect2) connect = nullptr;
    decltype(&httpSetTimeout) setTimeout = nullptr;
    decltype(&httpClose) close = nullptr;
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsCopyDestInfo) copyDestInfo = nullptr;
    decltype(&cupsFreeDestInfo) freeDestInfo = nullptr;
    decltype(&cupsCreateDestJob) createDestJob = nullptr;
    decltype(&cupsStartDestDocument) startDestDocument = nullptr;
    decltype(&cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&cupsFinishDestDocument) finishDestDocument = nullptr;
    decltype(&cupsCancelDestJob) cancelDestJob = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
};

// The library's functions, or null when it cannot be loaded; loaded once, kept loaded.
const CupsLibrary* LoadCupsLibrary();

}  // namespace tabry
