# The simulated pilots and the end-to-end test run a kelm-sim server in-process.
target_link_libraries(${target} PRIVATE kelm_sim)
