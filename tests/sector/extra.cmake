# The checker tool is run by the tests.
add_dependencies(${target} kelm-sector-check)
target_compile_definitions(${target} PRIVATE KELM_SECTOR_CHECK="$<TARGET_FILE:kelm-sector-check>")
