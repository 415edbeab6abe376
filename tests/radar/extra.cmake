# The label placement test flies the demo scenario's pilots to their start positions.
target_link_libraries(${target} PRIVATE kelm_sim)
