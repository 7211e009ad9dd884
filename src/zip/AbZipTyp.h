// The zip container: records, zip items, the zip archive and the end-record
// search.
#pragma once

#include "zip/AbFindEndRecord.h"
#include "zip/AbZipArchive.h"
#include "zip/AbZipItem.h"
#include "zip/AbZipRecords.h"
