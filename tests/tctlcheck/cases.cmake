add_golden(tctlcheck tctlcheck
    kelmo verdicts none search search_edges at_zero frozen_clock
    states100 states101 retry no_name never_found refused
    directory not_a_directory long_name dev_zero nul_after_end
    sign_separator)
