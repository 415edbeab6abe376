# GeographicLib (found at the top) as the reference for our own geodesy; zlib to read the
# gzipped test set.
find_package(ZLIB REQUIRED)
target_link_libraries(${target} PRIVATE PkgConfig::GEOGRAPHICLIB ZLIB::ZLIB)
