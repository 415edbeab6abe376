# The server tests run kelm_sim in-process and the kelm-sim program itself.
target_link_libraries(${target} PRIVATE kelm_sim)
add_dependencies(${target} kelm-sim)
