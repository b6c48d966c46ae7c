{"seed": "7", "mode": "siege", "events": []}
