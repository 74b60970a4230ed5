// The game library's static helpers, one base per kind: collections, text and numbers, time, device
// queries, XML and JSON files, web requests and pings, and the library's own logging sink (which
// discards). Callers name them all through Util.
#pragma once

#include "data/UtilCollections.h"
#include "data/UtilDevice.h"
#include "data/UtilJson.h"
#include "data/UtilLog.h"
#include "data/UtilNetwork.h"
#include "data/UtilText.h"
#include "data/UtilTime.h"
#include "data/UtilXml.h"

namespace varn {

class Util : public UtilCollections,
             public UtilText,
             public UtilTime,
             public UtilDevice,
             public UtilXml,
             public UtilJson,
             public UtilNetwork,
             public UtilLog {};

}  // namespace varn
