# zlib reads the gzipped reference decodings of the METAR corpus.
find_package(ZLIB REQUIRED)
target_link_libraries(${target} PRIVATE ZLIB::ZLIB)
