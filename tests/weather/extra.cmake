# zlib reads the gzipped reference decodings of the METAR corpus.
find_package(ZLIB REQUIRED)
target_link_libraries(${target} PRIVATE ZLIB::ZLIB)
# The end-to-end test runs kelm-sim's server, web folder and weather in-process.
target_link_libraries(${target} PRIVATE kelm_sim)
