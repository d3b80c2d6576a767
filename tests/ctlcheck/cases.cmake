add_generated_golden(ctlcheck ctlcheck capacity)
add_generated_golden(ctlcheck ctlcheck wide)
