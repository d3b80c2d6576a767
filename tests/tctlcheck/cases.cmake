add_golden(tctlcheck tctlcheck)
