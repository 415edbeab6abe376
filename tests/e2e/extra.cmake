# The end-to-end tests start kelm-sim's server, web folder, weather and pilots in-process and
# drive the whole client against them.
target_link_libraries(${target} PRIVATE kelm_sim)
