add_golden(ctlcheck ctlcheck)
