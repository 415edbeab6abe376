# GeographicLib as the reference for our own geodesy; zlib to read the gzipped test set.
find_package(PkgConfig)
pkg_check_modules(GEOGRAPHICLIB REQUIRED IMPORTED_TARGET geographiclib)
find_package(ZLIB REQUIRED)
target_link_libraries(${target} PRIVATE PkgConfig::GEOGRAPHICLIB ZLIB::ZLIB)
