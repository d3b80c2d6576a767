add_golden(ctlkcheck ctlkcheck)
