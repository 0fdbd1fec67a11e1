#pragma once
// Resource ids the framework uses: its own placeholder picture, linked into
// every program that uses the framework, and the link cursor that the
// application may carry (a cursor here would clash with the class library's
// cursor images, which the resource compiler numbers from 1 in each file).

#define IDB_THUMBNAIL_PLACEHOLDER 100
#define IDC_LINK_HAND 927
