# The end-to-end tests run a kelm-sim server in-process.
target_link_libraries(${target} PRIVATE kelm_sim)
